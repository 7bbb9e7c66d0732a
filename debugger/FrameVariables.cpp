// SPDX-License-Identifier: GPL-3.0-or-later
#include "debugger/FrameVariables.h"

#include "base/PolishPlural.h"
#include "debugger/GdbSession.h"

#include <QFile>

#include <algorithm>

namespace {

// The elements of an array read at a time, a page.
constexpr int pageElements = 100;
// The characters of a longer string shown; GDB would read the whole string first.
constexpr int shownCharacters = 200;

// Looks at the text as shown: a Pascal text literal begins with a quote or with a character code,
// as in 'abc' or #13#10. The error texts begin with '<' or '{' and so do not match.
bool isStringValue(const QString &value)
{
    return value.startsWith(QLatin1Char('\'')) || value.startsWith(QLatin1Char('#'));
}

// The elements of a long array its value shows; its rows show them all, a page at a time.
constexpr int summaryElements = 20;

// "1 000 000 znaków", the digits grouped by no-break spaces (Qt's Polish locale leaves "1000 000").
QString counted(qint64 count, QStringView one, QStringView few, QStringView many)
{
    QString digits = QString::number(count);
    // Goes from the right, so an inserted space does not move the places still to come: 1000000
    // has 7 digits, gets spaces at 4 and then at 1, and becomes "1 000 000". With three digits at
    // starts at 0 and nothing is inserted.
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, QChar(0x00A0));
    return digits + QLatin1Char(' ') + countedNounForm(count, one, few, many).toString();
}

// What GDB could not read, said in Polish; GDB's own English never reaches the student.
QString errorText(const QByteArray &message)
{
    if (message.startsWith("No symbol \"")) {
        // 11 is the length of the prefix with its opening quote, so for No symbol "foo" in current
        // context. the closing quote is at 14 and the 3 characters between are foo.
        const qsizetype end = message.indexOf('"', 11);
        return QStringLiteral("<nieznany symbol %1>").arg(QString::fromUtf8(message.mid(11, end - 11)));
    }
    if (message == "Command aborted.")
        return QStringLiteral("{...}");
    if (message.contains("max-value-size"))
        return QStringLiteral("<wartość za duża, by ją odczytać w całości>");
    if (message.startsWith("Cannot access memory at address "))
        return QStringLiteral("<nie można odczytać pamięci pod adresem %1>")
            .arg(QString::fromUtf8(message.mid(32).trimmed()));
    if (message.contains("syntax error"))
        return QStringLiteral("<błąd składni w wyrażeniu>");
    if (message.startsWith("Division by zero"))
        return QStringLiteral("<dzielenie przez zero>");
    if (message.startsWith("There is no member named ")) {
        // 25 is the length of the prefix; what is left is the member's name with the full stop
        // that ends the sentence.
        QByteArray member = message.mid(25);
        if (member.endsWith('.'))
            member.chop(1);
        return QStringLiteral("<brak pola %1>").arg(QString::fromUtf8(member));
    }
    return QStringLiteral("<nie można odczytać wartości>");
}

// The lowest index of the array, in C mode: C's index 0 lies that many elements before it.
QByteArray lowestIndexExpression(const QByteArray &array)
{
    const QByteArray a = '(' + array + ')';
    // For an array[5..10] of 4-byte elements, index 0 lies 20 bytes before the array, and 20 / 4
    // gives 5. The casts to long keep the division signed: for array[-3..3] the difference is -12
    // and the result -3, which an unsigned sizeof would spoil.
    return "((long)&" + a + " - (long)&" + a + "[0]) / (long)sizeof(" + a + "[0])";
}

// Only a '*' at the very end marks a pointer, so an array of pointers such as "TNode *[5]" still
// counts as an array.
bool isArrayType(const QByteArray &cType)
{
    return cType.contains('[') && !cType.endsWith('*');
}

} // namespace

// A read's entries and the step taken once every answer of the step before has come.
struct FrameVariables::Read {
    // Replies find their entry by its index, so the list must not grow, shrink or change its order
    // while a read is under way.
    QList<Entry> entries;
    Done done;
    // The value of m_generation the read belongs to. Once a newer read has raised m_generation,
    // the steps of this one stop and done is not called.
    int generation = 0;
    // Answers still awaited in the current step, plus one that the step holds for itself while it
    // is sending, so that the count cannot reach 0 before all its commands are out.
    int pending = 0;
    // What follows the last answer. It holds the read weakly: a session that ends before every
    // answer has come drops the replies that hold it, and the read goes with them.
    std::function<void()> next;

    // Each counted command must call this exactly once, on failure too, or the read never goes on.
    // next is taken out before it is called, because the step it runs puts the following step
    // there.
    void answered()
    {
        if (--pending == 0 && next)
            std::exchange(next, {})();
    }
};

FrameVariables::FrameVariables(GdbSession &gdb) : m_gdb(gdb) {}

// Every command that depends on the frame names it itself, as in " --thread 1 --frame 0", so the
// frame GDB has selected does not matter. The leading space lets it follow the command's name
// directly.
QByteArray FrameVariables::frameOptions() const
{
    return " --thread " + m_thread + " --frame " + QByteArray::number(m_frame);
}

// GDB takes commands in order, so a change of language sent just before the command holds for it
// and for those after it. m_language remembers the last language sent; changing GDB's language by
// another way would make it wrong, and the needed switch would then be left out.
void FrameVariables::send(Language language, const QByteArray &command, std::function<void(const MiRecord &)> reply)
{
    if (language != m_language) {
        m_gdb.send(language == Language::C ? "-gdb-set language c" : "-gdb-set language pascal");
        m_language = language;
    }
    m_gdb.send(command, std::move(reply));
}

// The main source uses m_programDeclarations when it is set. Another file is read from disk once
// and kept by its path; one that cannot be opened gets empty declarations, which are kept as well,
// so it is not tried again.
const PascalDeclarations &FrameVariables::declarationsOf(const QString &file)
{
    if (m_programDeclarations && file == m_sourceFile)
        return *m_programDeclarations;
    std::shared_ptr<PascalDeclarations> &declarations = m_declarations[file];
    if (!declarations) {
        // The file as it was compiled: the compiler's input, a unit beside the program.
        QFile source(file);
        declarations = std::make_shared<PascalDeclarations>(
            !file.isEmpty() && source.open(QIODevice::ReadOnly) ? PascalDeclarations(source.readAll()) : PascalDeclarations());
    }
    return *declarations;
}

// A global is looked up in the main source only. Anything else is tried first in the frame's file
// at the frame's line, then in the main source if the frame lies in a different file; when both
// are the same file, the second search is left out. It relies on m_frameFile and m_frameLine,
// which the first reply of read fills before values are read.
QString FrameVariables::declaredType(const Entry &entry)
{
    const QByteArray &expression = entry.variable.expression;
    QString type;
    if (entry.variable.scope != DebugVariable::Scope::Global && !m_frameFile.isEmpty())
        type = declarationsOf(m_frameFile).typeOf(expression, m_frameLine);
    if (type.isEmpty() && (entry.variable.scope == DebugVariable::Scope::Global || m_frameFile != m_sourceFile))
        type = declarationsOf(m_sourceFile).typeOf(expression, 0);
    return shownDeclaredType(type);
}

// The number only grows, so a name is not used twice: vk1, vk2 and so on. Each name is put in
// m_roots, from where the next read deletes the object.
QByteArray FrameVariables::newObject()
{
    const QByteArray object = "vk" + QByteArray::number(++m_objects);
    m_roots << object;
    return object;
}

// Fills m_globals and m_sourceFile, which read and declaredType use, so it has to be answered
// before the first read if globals are to be shown. done is called even when GDB reports an error;
// the list is then empty.
void FrameVariables::readGlobals(const QByteArray &sourceFile, std::function<void()> done)
{
    m_gdb.send("-symbol-info-variables", [this, sourceFile, done](const MiRecord &result) {
        m_globals.clear();
        if (const MiValue *files = result.results.field("symbols") ? result.results.field("symbols")->field("debug") : nullptr) {
            for (const MiResult &file : files->children) {
                // sourceFile must be spelled as the debugging information has it in "filename";
                // the full path is taken from "fullname" and later compared with the frame's file.
                if (file.value.string("filename") != sourceFile)
                    continue;
                m_sourceFile = QFile::decodeName(file.value.string("fullname"));
                if (const MiValue *symbols = file.value.field("symbols"))
                    for (const MiResult &symbol : symbols->children)
                        m_globals.append({QString::fromUtf8(symbol.value.string("name")), symbol.value.string("type")});
            }
        }
        // In the order the program declares them, as the student reads its var section.
        std::stable_sort(m_globals.begin(), m_globals.end(), [this](const auto &left, const auto &right) {
            return m_spellings.firstPlace(left.first) < m_spellings.firstPlace(right.first);
        });
        done();
    });
}

void FrameVariables::read(const QByteArray &thread, int frame, const QStringList &watches, Done done)
{
    // From here on, replies to earlier reads and to earlier requests for children are recognised
    // as stale and dropped, without a call of their done.
    const int generation = ++m_generation;
    m_thread = thread.isEmpty() ? QByteArray("1") : thread;
    m_frame = frame;
    // Deleting a root deletes its children in GDB too, so the object names held by rows of the
    // earlier read are no longer valid.
    for (const QByteArray &root : std::exchange(m_roots, {}))
        m_gdb.send("-var-delete " + root);
    m_frameFile.clear();
    m_frameLine = 0;
    send(Language::C, "-stack-info-frame" + frameOptions(), [this, generation](const MiRecord &result) {
        if (const MiValue *frame = result.results.field("frame"); frame && generation == m_generation) {
            m_frameFile = QFile::decodeName(frame->string("fullname"));
            m_frameLine = frame->string("line").toInt();
        }
    });
    send(Language::C, "-stack-list-variables" + frameOptions() + " --simple-values",
         [this, generation, watches, done](const MiRecord &result) {
        if (generation != m_generation)
            return;
        QList<Entry> entries;
        // A watch has no type yet; evaluate takes it from the variable object it creates.
        for (const QString &watch : watches) {
            Entry entry;
            entry.variable.scope = DebugVariable::Scope::Watch;
            entry.variable.name = watch;
            entry.variable.expression = watch.toUtf8();
            entries << entry;
        }
        QStringList localNames;
        if (const MiValue *locals = result.results.field("variables")) {
            for (const MiResult &local : locals->children) {
                const QByteArray name = local.value.string("name");
                // Free Pascal's hidden parameters ($highA of an open array, $parentfp).
                if (name.startsWith('$'))
                    continue;
                Entry entry;
                entry.variable.scope = DebugVariable::Scope::Local;
                // The row shows the spelling from m_spellings, while the expression keeps GDB's
                // own name for use in commands.
                entry.variable.name = m_spellings.of(QString::fromUtf8(name));
                entry.variable.expression = name;
                entry.cType = local.value.string("type");
                entries << entry;
                localNames << QString::fromUtf8(name).toLower();
            }
        }
        for (const auto &[name, type] : m_globals) {
            // A local of the same name hides the global here.
            if (localNames.contains(name.toLower()))
                continue;
            Entry entry;
            entry.variable.scope = DebugVariable::Scope::Global;
            entry.variable.name = m_spellings.of(name);
            entry.variable.expression = name.toUtf8();
            entry.cType = type;
            entries << entry;
        }
        evaluate(std::move(entries), done, generation);
    });
}

// Does not raise m_generation, so several rows can be opened side by side, but a new read drops
// them all. A parent without children gets its empty list at once, inside this call.
void FrameVariables::readChildren(const DebugVariable &parent, Done done)
{
    if (!parent.hasChildren()) {
        done({});
        return;
    }
    const int generation = m_generation;
    const auto listed = [this, parent, done, generation](const MiRecord &result) {
        if (generation != m_generation)
            return;
        QList<Entry> entries;
        if (const MiValue *children = result.results.field("children")) {
            qint64 place = 0;
            for (const MiResult &child : children->children) {
                Entry entry;
                entry.variable.scope = DebugVariable::Scope::Member;
                const QByteArray exp = child.value.string("exp");
                if (parent.isArray) {
                    // The place in the page is turned back into the program's index: for
                    // array[5..300] on the page that starts at 100, the third child has place 2
                    // and index 5 + 100 + 2 = 107.
                    const QByteArray index = QByteArray::number(parent.lowestIndex + parent.pageStart + place++);
                    entry.variable.name = QLatin1Char('[') + QString::fromLatin1(index) + QLatin1Char(']');
                    entry.variable.expression = parent.arrayExpression + '[' + index + ']';
                } else {
                    entry.variable.name = m_spellings.of(QString::fromUtf8(exp));
                    entry.variable.expression = parent.expression + '.' + exp;
                }
                entry.cType = child.value.string("type");
                const qint64 numchild = child.value.string("numchild").toLongLong();
                if (numchild > 0 && isArrayType(entry.cType)) {
                    // An array keeps no object name, since its rows are read a page at a time
                    // through arrayExpression; numchild is its number of elements.
                    entry.variable.isArray = true;
                    entry.variable.count = numchild;
                    entry.variable.arrayExpression = entry.variable.expression;
                } else if (numchild > 0 && !entry.cType.endsWith('*')) {
                    // A record's own object is enough to list its fields later. It belongs to the
                    // tree of its root and is deleted with it. Pointers are left out and get no
                    // rows.
                    entry.variable.children = child.value.string("name");
                }
                entries << entry;
            }
        }
        if (parent.isArray && parent.pageStart + pageElements < parent.count) {
            // The elements after this page, a page at a time.
            Entry rest;
            rest.variable = parent;
            rest.variable.scope = DebugVariable::Scope::Member;
            rest.variable.pageStart = parent.pageStart + pageElements;
            const qint64 first = parent.lowestIndex + rest.variable.pageStart;
            // For array[1..250] after the first page, pageStart is 100, first is 101 and the row
            // is named [101..250]. Opening it reads the next page and, as 200 < 250, adds another
            // such row.
            rest.variable.name = QStringLiteral("[%1..%2]").arg(first).arg(parent.lowestIndex + parent.count - 1);
            // Not evaluated here, since pages are read through arrayExpression, but it differs
            // from page to page, as in a@100 and a@200.
            rest.variable.expression = parent.arrayExpression + '@' + QByteArray::number(rest.variable.pageStart);
            rest.variable.type.clear();
            rest.variable.value = QStringLiteral("dalsze elementy");
            rest.variable.children.clear();
            // The row for the rest is added only after the evaluation, because its value is a
            // fixed text and there is nothing to ask GDB.
            evaluate(std::move(entries), [done, rest = rest.variable](QList<DebugVariable> read) {
                read << rest;
                done(read);
            }, generation);
            return;
        }
        evaluate(std::move(entries), done, generation);
    };
    if (!parent.isArray) {
        send(Language::C, "-var-list-children " + parent.children + " 0 " + QByteArray::number(pageElements),
             listed);
        return;
    }
    // A page as a variable object of its own: GDB lists every element of an object it is asked
    // for children of, however few are wanted.
    const qint64 elements = std::min<qint64>(pageElements, parent.count - parent.pageStart);
    const QByteArray object = newObject();
    // For the last page of array[1..250], pageStart is 200 and elements is 50, so the expression
    // is (a)[201]@50: GDB's @ makes an array of 50 elements that starts at the given one.
    const QByteArray first = QByteArray::number(parent.lowestIndex + parent.pageStart);
    send(Language::C,
         "-var-create" + frameOptions() + ' ' + object + " * "
             + miQuoted('(' + parent.arrayExpression + ")[" + first + "]@" + QByteArray::number(elements)));
    // Sent without waiting for the creation. If that failed, this fails too, the answer has no
    // "children", and the page comes out without elements.
    send(Language::C, "-var-list-children " + object + " 0 " + QByteArray::number(elements),
         listed);
}

// Three steps, each once the answers of the one before have come: the variable objects that tell
// types, sizes and children (C mode); the lowest index of each array, a long array's first page
// and a long string's first characters; every value (Pascal mode). GDB 13's Pascal type printer
// fails on arrays, hence C mode for all but the values.
void FrameVariables::evaluate(QList<Entry> &&entries, Done done, int generation)
{
    auto read = std::make_shared<Read>();
    read->entries = std::move(entries);
    read->done = std::move(done);
    read->generation = generation;
    read->pending = 1;
    // The lock finds the read alive, because whoever calls answered holds a shared pointer to it.
    // A strong pointer here would make the read own itself.
    read->next = [this, weak = std::weak_ptr(read)] { readSizes(weak.lock()); };
    for (qsizetype i = 0; i < read->entries.size(); ++i) {
        Entry &entry = read->entries[i];
        if (entry.variable.scope == DebugVariable::Scope::Member)
            continue; // its object came with its parent's list
        const QByteArray object = newObject();
        ++read->pending;
        send(Language::C, "-var-create" + frameOptions() + ' ' + object + " * " + miQuoted(entry.variable.expression),
             [read, i, object](const MiRecord &result) {
            Entry &entry = read->entries[i];
            if (result.className == "done") {
                // Only entries without a type from the listings, such as watches, take it from
                // here.
                if (entry.cType.isEmpty())
                    entry.cType = result.results.string("type");
                const qint64 numchild = result.results.string("numchild").toLongLong();
                if (numchild > 0 && isArrayType(entry.cType)) {
                    entry.variable.isArray = true;
                    entry.variable.count = numchild;
                    entry.variable.arrayExpression = entry.variable.expression;
                } else if (numchild > 0 && entry.cType == "AnsiString") {
                    // For an AnsiString the child count is taken as its number of characters,
                    // which later decides whether only its beginning is read.
                    entry.length = numchild;
                } else if (numchild > 0 && !entry.cType.endsWith('*')) {
                    entry.variable.children = object;
                }
            } else {
                // An unknown type is taken as the sign of a file variable. After other errors the
                // entry goes on as it is, and the evaluation of its value brings the error text to
                // show.
                entry.readAsFile = result.results.string("msg").contains("unknown type");
            }
            read->answered();
        });
    }
    // Gives back the step's own count. With no entries, or with members only, this alone moves the
    // read on.
    read->answered();
}

// The second step. It sends commands only for arrays and long strings; other entries pass through
// it untouched.
void FrameVariables::readSizes(const std::shared_ptr<Read> &read)
{
    if (read->generation != m_generation)
        return;
    read->pending = 1;
    read->next = [this, weak = std::weak_ptr(read)] { readValues(weak.lock()); };
    for (qsizetype i = 0; i < read->entries.size(); ++i) {
        Entry &entry = read->entries[i];
        const QByteArray expression = entry.variable.expression;
        if (entry.variable.isArray) {
            ++read->pending;
            send(Language::C, "-data-evaluate-expression" + frameOptions() + ' ' + miQuoted(lowestIndexExpression(expression)),
                 [read, i](const MiRecord &result) {
                bool number = false;
                const qint64 lowest = result.results.string("value").toLongLong(&number);
                // When the answer is an error or no number, lowestIndex keeps the value it had.
                if (result.className == "done" && number)
                    read->entries[i].variable.lowestIndex = lowest;
                read->answered();
            });
            if (entry.variable.count > pageElements) {
                const QByteArray object = newObject();
                ++read->pending;
                // The lowest index is written into the expression itself, since the answer to the
                // command above has not come yet. The object covers one page only, so listing from
                // it does not make GDB go through the whole array.
                send(Language::C,
                     "-var-create" + frameOptions() + ' ' + object + " * "
                         + miQuoted('(' + expression + ")[" + lowestIndexExpression(expression) + "]@"
                                    + QByteArray::number(pageElements)),
                     [read, i, object](const MiRecord &result) {
                    if (result.className == "done")
                        read->entries[i].slice = object;
                    read->answered();
                });
            }
        } else if (entry.length > shownCharacters) {
            ++read->pending;
            // Reads raw bytes from index 1, where a Pascal string begins, and so avoids evaluating
            // the whole string.
            send(Language::C,
                 "-data-read-memory-bytes" + frameOptions() + ' ' + miQuoted("&(" + expression + ")[1]") + ' '
                     + QByteArray::number(shownCharacters),
                 [read, i](const MiRecord &result) {
                const MiValue *blocks = result.results.field("memory");
                // The contents come as hexadecimal digits, "4142" for AB. If the memory cannot be
                // read, firstBytes stays empty and readValue evaluates the string in the ordinary
                // way.
                if (result.className == "done" && blocks && !blocks->children.empty())
                    read->entries[i].firstBytes = QByteArray::fromHex(blocks->children.front().value.string("contents"));
                read->answered();
            });
        }
    }
    read->answered();
}

void FrameVariables::readValues(const std::shared_ptr<Read> &read)
{
    if (read->generation != m_generation)
        return;
    read->pending = 1;
    // Runs after the last value has come and hands over the variables in the order of the entries,
    // whatever order the answers to nested commands had.
    read->next = [this, weak = std::weak_ptr(read)] {
        const std::shared_ptr<Read> read = weak.lock();
        if (read->generation != m_generation)
            return;
        QList<DebugVariable> variables;
        for (const Entry &entry : read->entries)
            variables << entry.variable;
        read->done(variables);
    };
    for (qsizetype i = 0; i < read->entries.size(); ++i)
        readValue(read, i);
    read->answered();
}

// Takes one of three ways: a long string is shown from the bytes already read, a long array from
// its slice, and everything else is evaluated whole. A way that sends nothing must leave pending
// alone. The type declared in the source, when found, wins over the one made from GDB's type.
void FrameVariables::readValue(const std::shared_ptr<Read> &read, qsizetype i)
{
    Entry &entry = read->entries[i];
    DebugVariable &variable = entry.variable;
    const QString declared = declaredType(entry);
    if (!entry.firstBytes.isEmpty()) {
        variable.type = declared.isEmpty() ? QStringLiteral("string") : declared;
        // A string of 1000 characters shows its first 200 as a literal, followed by "… (1 000
        // znaków)".
        variable.value = pascalLiteralText(entry.firstBytes) + QStringLiteral("… (")
                       + counted(entry.length, u"znak", u"znaki", u"znaków") + QLatin1Char(')');
        return;
    }
    if (variable.isArray && variable.count > pageElements) {
        variable.type = declared.isEmpty() ? pascalTypeName(entry.cType, {variable.lowestIndex}) : declared;
        const QString total = QStringLiteral(" (") + counted(variable.count, u"element", u"elementy", u"elementów") + QLatin1Char(')');
        // Without a slice the array shows only its number of elements; its rows can still be
        // opened, as they do not use the slice.
        if (entry.slice.isEmpty()) {
            variable.value = QStringLiteral("{…}") + total;
            return;
        }
        ++read->pending;
        send(Language::Pascal, "-var-list-children --all-values " + entry.slice + " 0 " + QByteArray::number(summaryElements),
             [read, i, total](const MiRecord &result) {
            QStringList values;
            if (const MiValue *children = result.results.field("children"))
                for (const MiResult &child : children->children) {
                    const QByteArray value = child.value.string("value");
                    // An element that has children of its own is shortened to {…}, so an array of
                    // records stays one short line.
                    values << (child.value.string("numchild").toInt() > 0 ? QStringLiteral("{…}") : studentValueText(value));
                }
            read->entries[i].variable.value = QLatin1Char('{') + values.join(QStringLiteral(", ")) + QStringLiteral(", …}") + total;
            read->answered();
        });
        return;
    }
    const QByteArray expression = variable.expression;
    ++read->pending;
    send(Language::Pascal, "-data-evaluate-expression" + frameOptions() + ' ' + miQuoted(expression),
         [this, read, i, expression, declared](const MiRecord &result) {
        Entry &entry = read->entries[i];
        DebugVariable &variable = entry.variable;
        // Holds either the value or the error message, because both are searched below for
        // "unknown type".
        const QByteArray value = result.results.string(result.className == "done" ? "value" : "msg");
        if (result.className == "done")
            variable.value = studentValueText(value);
        else
            variable.value = errorText(value);
        const bool isFile = entry.readAsFile || entry.cType == "Text" || value.contains("unknown type");
        const QString fallback = isFile ? (entry.cType == "Text" ? QStringLiteral("text") : QStringLiteral("file"))
                                        : value.startsWith('[') ? QStringLiteral("set") : QString();
        variable.type = pascalTypeName(entry.cType, {variable.lowestIndex}, fallback);
        // A value shown as a text literal is a single value, even if GDB sees an array in it, so
        // its rows are dropped and an array type, or none, becomes string. A declared type still
        // replaces that just below.
        if (isStringValue(variable.value)) {
            variable.children.clear();
            variable.isArray = false;
            if (variable.type.startsWith(QLatin1String("array[")) || variable.type.isEmpty())
                variable.type = QStringLiteral("string");
        }
        if (!declared.isEmpty())
            variable.type = declared;
        if (isFile) {
            variable.children.clear();
            // Counted before the answered() at the end of this reply; otherwise the count could
            // reach 0 and the variables be handed over before the file's state is read.
            ++read->pending;
            // Pascal's address of: GDB knows neither kind of file.
            send(Language::Pascal,
                 "-data-read-memory-bytes " + miQuoted("@(" + expression + ')') + ' ' + QByteArray::number(fileRecordBytes),
                 [read, i](const MiRecord &memory) {
                const MiValue *blocks = memory.results.field("memory");
                // If this read fails, the value keeps the text set from the evaluation above.
                if (memory.className == "done" && blocks && !blocks->children.empty())
                    read->entries[i].variable.value = fileValueText(blocks->children.front().value.string("contents"));
                read->answered();
            });
        }
        read->answered();
    });
}
