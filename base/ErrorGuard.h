// SPDX-License-Identifier: GPL-3.0-or-later
// The one guard around every handler: an error ends the handler at the failing step, keeps
// what was done, and is shown in the error box; the program goes on.
#pragma once

#include "base/Error.h"
#include "base/Prompts.h"

#include <exception>

// Returns whether the handler ran to its end.
template <typename Handler> bool runGuarded(Prompts &prompts, Handler &&handler)
{
    try {
        handler();
        return true;
    } catch (const Error &e) {
        prompts.showError(e.text());
    } catch (const std::exception &e) {
        prompts.showError(QString::fromLocal8Bit(e.what()));
    }
    return false;
}
