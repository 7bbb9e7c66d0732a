// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's own Polish translations, so that standard dialogs and buttons read "Tak", "Nie", "Anuluj".
#pragma once

class QObject;

// Installs them on the application; returns whether they were found.
bool installPolishTranslations(QObject *owner);
