// Every question and dialog the main window puts to the user goes through this interface,
// so that tests can answer them.
#pragma once

#include <QString>

class Prompts {
public:
    virtual ~Prompts() = default;

    // The error box: the text under the caption "Vornik", error icon, one OK button.
    virtual void showError(const QString &text) = 0;
};
