/*
 * Returns the caption as a compile-time literal, so calls allocate no text.
 */
#include "base/UntitledName.h"

QString untitledCaption()
{
    return QStringLiteral("Bez tytułu");
}
