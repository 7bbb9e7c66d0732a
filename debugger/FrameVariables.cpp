// SPDX-License-Identifier: GPL-3.0-or-later
#include "debugger/FrameVariables.h"

#include "debugger/GdbSession.h"

#include <algorithm>
#include <memory>

namespace {

// The elements of an array shown at most; GDB reads no more of them.
constexpr int shownElements = 100;

bool isStringValue(const QString &value)
{
    return value.startsWith(QLatin1Char('\'')) || value.startsWith(QLatin1Char('#'));
}

// GDB's own words for what cannot be read, said in Polish where they are common.
QString errorText(const QByteArray &message)
{
    if (message.startsWith("No symbol \"")) {
        const qsizetype end = message.indexOf('"', 11);
        return QStringLiteral("<nieznany symbol %1>").arg(QString::fromUtf8(message.mid(11, end - 11)));
    }
    if (message == "Command aborted.")
        return QStringLiteral("{...}");
    return QLatin1Char('<') + QString::fromUtf8(message) + QLatin1Char('>');
}

} // namespace

struct FrameVariables::Read {
    QList<Entry> entries;
    Done done;
    int generation = 0;
    int pending = 0;
};

FrameVariables::FrameVariables(GdbSession &gdb) : m_gdb(gdb) {}

QByteArray FrameVariables::frameOptions() const
{
    return " --thread " + m_thread + " --frame " + QByteArray::number(m_frame);
}

void FrameVariables::readGlobals(const QByteArray &sourceFile, std::function<void()> done)
{
    m_gdb.send("-symbol-info-variables", [this, sourceFile, done](const MiRecord &result) {
        m_globals.clear();
        if (const MiValue *files = result.results.field("symbols") ? result.results.field("symbols")->field("debug") : nullptr) {
            for (const MiResult &file : files->children) {
                if (file.value.string("filename") != sourceFile)
                    continue;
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
    const int generation = ++m_generation;
    m_thread = thread.isEmpty() ? QByteArray("1") : thread;
    m_frame = frame;
    for (const QByteArray &root : std::exchange(m_roots, {}))
        m_gdb.send("-var-delete " + root);
    m_gdb.send("-gdb-set language c");
    m_gdb.send("-stack-list-variables" + frameOptions() + " --simple-values",
               [this, generation, watches, done](const MiRecord &result) {
        if (generation != m_generation)
            return;
        QList<Entry> entries;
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

void FrameVariables::readChildren(const DebugVariable &parent, Done done)
{
    if (parent.children.isEmpty()) {
        done({});
        return;
    }
    const int generation = m_generation;
    m_gdb.send("-gdb-set language c");
    m_gdb.send("-var-list-children " + parent.children + " 0 " + QByteArray::number(shownElements),
               [this, parent, done, generation](const MiRecord &result) {
        if (generation != m_generation)
            return;
        QList<Entry> entries;
        if (const MiValue *children = result.results.field("children")) {
            for (const MiResult &child : children->children) {
                Entry entry;
                entry.variable.scope = DebugVariable::Scope::Member;
                const QByteArray exp = child.value.string("exp");
                entry.variable.name = parent.isArray ? QLatin1Char('[') + QString::fromUtf8(exp) + QLatin1Char(']')
                                                     : m_spellings.of(QString::fromUtf8(exp));
                entry.variable.expression = parent.isArray ? parent.expression + '[' + exp + ']'
                                                           : parent.expression + '.' + exp;
                entry.cType = child.value.string("type");
                if (child.value.string("numchild").toInt() > 0 && !entry.cType.endsWith('*'))
                    entry.variable.children = child.value.string("name");
                entries << entry;
            }
        }
        evaluate(std::move(entries), done, generation);
    });
}

// Creates the variable objects that tell types and children (in C mode), then reads every value
// in Pascal mode; done once the last answer has come.
void FrameVariables::evaluate(QList<Entry> &&entries, Done done, int generation)
{
    auto read = std::make_shared<Read>();
    read->entries = std::move(entries);
    read->done = std::move(done);
    read->generation = generation;
    const auto finish = [this, read] {
        if (--read->pending > 0 || read->generation != m_generation)
            return;
        QList<DebugVariable> variables;
        for (const Entry &entry : read->entries)
            variables << entry.variable;
        read->done(variables);
    };
    const auto send = [this, read, finish](const QByteArray &command, std::function<void(const MiRecord &)> reply) {
        ++read->pending;
        m_gdb.send(command, [reply, finish](const MiRecord &result) {
            reply(result);
            finish();
        });
    };
    ++read->pending; // held until every command below is sent
    for (qsizetype i = 0; i < read->entries.size(); ++i) {
        Entry &entry = read->entries[i];
        if (!entry.variable.children.isEmpty() || entry.variable.scope != DebugVariable::Scope::Member) {
            // Roots get objects of their own; a member's object came with its parent's list.
            QByteArray object = entry.variable.children;
            if (object.isEmpty()) {
                object = "vk" + QByteArray::number(++m_objects);
                m_roots << object;
                send("-var-create" + frameOptions() + ' ' + object + " * " + miQuoted(entry.variable.expression),
                     [read, i, object](const MiRecord &result) {
                    Entry &entry = read->entries[i];
                    if (result.className != "done") {
                        entry.readAsFile = result.results.string("msg").contains("unknown type");
                        return;
                    }
                    if (entry.cType.isEmpty())
                        entry.cType = result.results.string("type");
                    if (result.results.string("numchild").toInt() > 0 && !entry.cType.endsWith('*'))
                        entry.variable.children = object;
                });
            }
            // The lowest index of an array: its first element's.
            send("-var-list-children " + object + " 0 1", [read, i](const MiRecord &result) {
                Entry &entry = read->entries[i];
                const MiValue *children = result.results.field("children");
                if (!children || children->children.empty())
                    return;
                bool number = false;
                const qint64 lowest = children->children.front().value.string("exp").toLongLong(&number);
                if (number && entry.cType.contains('[')) {
                    entry.lowestIndex = lowest;
                    entry.variable.isArray = true;
                }
            });
        }
    }
    send("-gdb-set language pascal", [](const MiRecord &) {});
    for (qsizetype i = 0; i < read->entries.size(); ++i) {
        const QByteArray expression = read->entries[i].variable.expression;
        send("-data-evaluate-expression" + frameOptions() + ' ' + miQuoted(expression),
             [read, i, send, expression](const MiRecord &result) {
            Entry &entry = read->entries[i];
            DebugVariable &variable = entry.variable;
            const QByteArray value = result.results.string(result.className == "done" ? "value" : "msg");
            if (result.className == "done")
                variable.value = studentValueText(value);
            else
                variable.value = errorText(value);
            const bool isFile = entry.readAsFile || entry.cType == "Text" || value.contains("unknown type");
            const QString fallback = isFile ? (entry.cType == "Text" ? QStringLiteral("text") : QStringLiteral("file"))
                                            : value.startsWith('[') ? QStringLiteral("set") : QString();
            variable.type = pascalTypeName(entry.cType, {entry.lowestIndex}, fallback);
            if (isStringValue(variable.value)) {
                variable.children.clear();
                variable.isArray = false;
                if (variable.type.startsWith(QLatin1String("array[")) || variable.type.isEmpty())
                    variable.type = QStringLiteral("string");
            }
            if (isFile) {
                variable.children.clear();
                send("-data-read-memory-bytes " + miQuoted("@(" + expression + ')') + ' ' + QByteArray::number(fileRecordBytes),
                     [read, i](const MiRecord &memory) {
                    const MiValue *blocks = memory.results.field("memory");
                    if (memory.className == "done" && blocks && !blocks->children.empty())
                        read->entries[i].variable.value = fileValueText(blocks->children.front().value.string("contents"));
                });
            }
        });
    }
    finish();
}
