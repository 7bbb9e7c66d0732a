// SPDX-License-Identifier: GPL-3.0-or-later
// What a compiled program's runtime error means and where it happened, read from what the program
// printed as it ended.
#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

// A line of a source file, 1-based, by the file's name ("source.pas", "mojmodul.pas").
struct SourcePlace {
    QString file;
    int line = 0;

    bool operator==(const SourcePlace &) const = default;
};

struct RuntimeError {
    int code = 0;
    // An unhandled exception's class (code 217), empty for a plain runtime error, and the code of
    // the runtime error it stands for when sysutils raised it for one (EDivByZero: 200).
    QString exceptionClass;
    std::optional<int> exceptionFor;
    // The first frame of the backtrace that names a source line; none without line information.
    std::optional<SourcePlace> place;

    bool operator==(const RuntimeError &) const = default;
};

// The runtime error in a program's output, given its exit code: the last report there, either
//   Runtime error 200 at $00000000004011B2
//     $00000000004011B2  main,  line 5 of source.pas
// with the exit code as its number, or, with sysutils, exit code 217 and
//   An unhandled exception occurred at $000000000043BA07:
//   EConvertError: "x" is an invalid integer
//     $000000000043BA07
//     $0000000000401194  main,  line 5 of source.pas
// Nothing when the output holds no such report for that code (a program that ends itself with
// Halt(200) made no runtime error).
std::optional<RuntimeError> runtimeErrorIn(QByteArrayView output, int exitCode);

// The Polish meaning of a runtime error code of Free Pascal's documented list; nothing for another.
std::optional<QString> runtimeErrorMeaning(int code);

// "Błąd wykonania 200: dzielenie przez zero (wiersz 5)."; a place in another file than source.pas
// is named with it: "(mojmodul.pas, wiersz 7)". An unhandled exception says its class and, for
// the classes the runtime errors raise, their meaning: "Błąd wykonania 217: nieobsłużony wyjątek
// EDivByZero – dzielenie przez zero (wiersz 6).". Nothing for a code of unknown meaning.
std::optional<QString> runtimeErrorSentence(const RuntimeError &error);

// For a program ended by a signal that stands for its own fault (SIGSEGV, SIGBUS, SIGFPE, SIGILL,
// SIGABRT, SIGSYS, SIGTRAP), by the signal's name: "Błąd wykonania: naruszenie ochrony pamięci
// (sygnał SIGSEGV)."; nothing for any other signal (an interrupt or a kill asked for from outside).
std::optional<QString> crashSignalSentence(QByteArrayView signalName);
