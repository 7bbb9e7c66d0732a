# SPDX-License-Identifier: GPL-3.0-or-later
# The layered folders, bottom first, and what each may include from besides itself (the README's
# layout table); base/ builds on nothing.
set(VORNIK_FOLDERS base text platform editor workdir terminal documents compiler debugger help app)
set(VORNIK_BELOW_text base)
set(VORNIK_BELOW_platform base)
set(VORNIK_BELOW_editor base text platform)
set(VORNIK_BELOW_workdir base text platform)
set(VORNIK_BELOW_terminal base text platform)
set(VORNIK_BELOW_documents base text platform editor workdir terminal)
set(VORNIK_BELOW_compiler base text platform editor workdir terminal)
set(VORNIK_BELOW_debugger base text platform editor workdir terminal documents compiler)
set(VORNIK_BELOW_help base text platform editor workdir terminal)
set(VORNIK_BELOW_app base text platform editor workdir terminal documents compiler debugger help)
