#include "editor/EditorTextPaths.h"

#include "editor/CodePage.h"
#include "editor/Editor.h"

// In one pass: the file's lines joined with CR LF and converted are the same bytes as the file
// converted, since the conversion keeps every byte below 0x80.
void LoadEditorText(Editor &edit, const QString &path)
{
    edit.LoadConvertedLinesFromFile(path, CodePage::Dos852);
}

ReplacedCharacters SaveEditorText(Editor &edit, const QString &path)
{
    const QByteArray text = edit.EditorText();
    const QByteArray disk = ConvertCodePage(text, CodePage::Windows1250, CodePage::Dos852);
    edit.SaveTextAsLines(disk, path);
    edit.setEditorText(ConvertCodePage(disk, CodePage::Dos852, CodePage::Windows1250));
    return replacedCharacters(text, disk);
}

void WriteEditorText(const Editor &edit, const QString &path)
{
    edit.SaveTextAsLines(ConvertCodePage(edit.EditorText(), CodePage::Windows1250, CodePage::Dos852), path);
}
