// The texts the tab set shows: tab captions, the window title and the two save questions.
#pragma once

#include <QString>

// "Bez tytułu": the caption and the title's name of an untitled document.
QString untitledCaption();

// The text after the last "\", "/" or ":" of the path, or the whole path without any of them.
QString fileNamePart(const QString &path);

// "Bez tytułu" for an untitled document (empty path), otherwise the path's file-name part.
QString tabCaption(const QString &path);

// "Vornik - " followed by the path exactly as stored, or "Vornik - Bez tytułu".
QString windowTitleFor(const QString &currentFileName);

// Asked before a changed tab is closed, and for each changed tab when the program quits.
QString closeQuestion(const QString &path);
QString quitQuestion(const QString &path);

// Said in the output pane when a UTF-8 document holds characters that code page 1250 lacks.
QString lostCharactersNote(const QString &path, int count, int firstLine);
