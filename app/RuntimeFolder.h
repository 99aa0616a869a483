#pragma once
// The user's own runtime folder ($XDG_RUNTIME_DIR), for what must be out of every other user's
// reach: the second-start socket (OpenWindow.h) and the lock of the user's own (TListLock.h).

#include <QString>

#include <optional>

// The folder, when it is a folder of mode 0700 that is this user's and no symbolic link, so that
// nobody else can have made, or can reach, what is in it; nothing otherwise.
std::optional<QString> OwnRuntimeFolder();
