/*
 * Leaves the removal itself to Platform, once the name is checked.
 */
#include "workdir/DeleteDirectory.h"

#include "platform/Platform.h"

void DeleteDirectory(const QString &parent, const QString &name)
{
    if (name.isEmpty())
        return;
    Platform::removeDirectoryTree(parent + name);
}
