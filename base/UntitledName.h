// The name of a document that has no file yet, shared by everything that names documents.
#pragma once

#include <QString>

// "Bez tytułu": the tab caption, the window title's name and the program title of an untitled
// document.
QString untitledCaption();
