// Removal of a directory tree that never reaches outside it.
#pragma once

#include <QString>

// Removes the directory parent + name (joined as they stand) with everything in it, silently.
// Files are deleted whatever their permission bits, hidden names and the bytes of their names;
// subdirectories are emptied and removed deepest first; a symbolic link is removed as a link and
// never followed. An entry that cannot be deleted is passed over and keeps the directories above
// it. An empty name removes nothing, so that a missing name can never widen the removal to the
// parent itself.
void DeleteDirectory(const QString &parent, const QString &name);
