// SPDX-License-Identifier: GPL-3.0-or-later
// Replace-all and its undo on a long document against loading the same text into the editor,
// side by side in one run: the cost of a replace-all as a ratio to one load (goal: at most 10).
#include "editor/Editor.h"
#include "editor/EditorFind.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

template <typename Step> double milliseconds(Step &&step)
{
    QElapsedTimer timer;
    timer.start();
    step();
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QWidget window;
    Editor edit(&window);
    window.show();

    // 20000 lines with two whole-word matches each, Polish letters among them.
    const QByteArray text = QByteArray("  suma := suma + i * n; { \xBF\xF3\xB3w }\r\n").repeated(20000);
    std::vector<double> loads, replaces, undos;
    for (int round = 0; round < 5; ++round) {
        loads.push_back(milliseconds([&] { edit.setEditorText(text); }));
        int count = 0;
        replaces.push_back(milliseconds([&] { count = replaceAllInEditor(edit, "suma", "wynik", {false, true}, false); }));
        undos.push_back(milliseconds([&] { edit.executeEditorCommand(EditorCommand::ecUndo); }));
        if (count != 40000 || edit.editorText() != text.chopped(2))
            qFatal("replace-all changed %d matches, or its undo did not give the text back", count);
    }
    const double load = median(loads), replace = median(replaces), undo = median(undos);
    std::printf("load %.1f ms, replace-all of 40000 %.1f ms (%.2f loads), its undo %.1f ms (%.2f loads)\n", load,
                replace, replace / load, undo, undo / load);
    return 0;
}
