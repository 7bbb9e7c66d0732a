// SPDX-License-Identifier: GPL-3.0-or-later
// The relay's translation for both modes of the run terminal: the program's code page 852 shown
// in UTF-8, and keys typed in UTF-8 passed on in code page 852; or, for a terminal that does not
// speak UTF-8, every byte as it is. A backtrace's files are shown by the names given.
#pragma once

#include "platform/Platform.h"
#include "terminal/BacktraceNames.h"
#include "terminal/TerminalCodePage.h"

class CodePageRelay {
public:
    explicit CodePageRelay(ShownNames names = {})
        : m_backtrace(std::move(names)),
          m_translated{[this](QByteArrayView bytes) { return m_backtrace.convert(dos852ToUtf8(bytes)); },
                       [this](QByteArrayView chunk) { return m_typed.convert(chunk); }}
    {
    }
    CodePageRelay(const CodePageRelay &) = delete;
    CodePageRelay &operator=(const CodePageRelay &) = delete;

    const Platform::TerminalRelay &translated() const { return m_translated; }
    const Platform::TerminalRelay &unchanged() const { return m_unchanged; }

private:
    Utf8ToDos852 m_typed;
    BacktraceNames m_backtrace;
    Platform::TerminalRelay m_translated;
    Platform::TerminalRelay m_unchanged{[](QByteArrayView bytes) { return bytes.toByteArray(); },
                                        [](QByteArrayView bytes) { return bytes.toByteArray(); }};
};
