// SPDX-License-Identifier: GPL-3.0-or-later
// A main window on a private program folder, its questions answered by scripted prompts.
#pragma once

#include "app/MainWindow.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TempProgramFolder.h"

#include <memory>

// Command-line arguments as the process receives them: each encoded as file names are.
QList<QByteArray> commandLineBytes(const QStringList &arguments);

class MainWindowFixture {
public:
    // Creates and shows the window as the program's entry does, the arguments encoded as file
    // names are.
    MainWindow &start(const QStringList &arguments = {});
    // The same with the arguments' bytes as given, which need not be valid text.
    MainWindow &startWithArgumentBytes(const QList<QByteArray> &arguments);
    // Closes it as the close box does; returns whether it closed.
    bool close();
    // Destroys the window, as the end of the program does.
    void destroy() { m_window.reset(); }

    MainWindow &window() { return *m_window; }
    // The window's state, for a test to set up what no step of the user's gives it.
    DocumentState &documents() { return m_window->m_documents; }
    // The memory that the tabs' documents may take before the least recently used are kept on
    // disk only; 0 keeps every tab that is not shown on disk only.
    void setDocumentBudget(qint64 bytes);
    // Whether memory keeps the document of the tab at the position.
    bool keepsDocument(int position) const;
    WorkDirectory &work() { return m_window->m_work; }
    TempProgramFolder folder;
    ScriptedPrompts prompts;

private:
    std::unique_ptr<MainWindow> m_window;
};
