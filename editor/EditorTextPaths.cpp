#include "editor/EditorTextPaths.h"

#include "editor/CodePage.h"
#include "editor/Editor.h"

void LoadEditorText(Editor &edit, const QString &path)
{
    edit.LoadLinesFromFile(path);
    edit.setEditorText(ConvertCodePage(edit.EditorText(), CodePage::Dos852, CodePage::Windows1250));
}

void SaveEditorText(Editor &edit, const QString &path)
{
    const QByteArray disk = ConvertCodePage(edit.EditorText(), CodePage::Windows1250, CodePage::Dos852);
    edit.SaveTextAsLines(disk, path);
    edit.setEditorText(ConvertCodePage(disk, CodePage::Dos852, CodePage::Windows1250));
}
