// SPDX-License-Identifier: MIT
// Preloaded into a program, makes it meet a file system without modes or owners (FAT, many
// FUSE mounts): every fchmod and fchown fails as there, with ENOSYS.
#include <sys/types.h>

#include <cerrno>

extern "C" int fchmod(int, mode_t) {
    errno = ENOSYS;
    return -1;
}

extern "C" int fchown(int, uid_t, gid_t) {
    errno = ENOSYS;
    return -1;
}
