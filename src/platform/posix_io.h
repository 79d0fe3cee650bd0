#pragma once
// Small helpers over POSIX file descriptors, for the platform layer's own files.
#include <cerrno>
#include <cstddef>
#include <unistd.h>

namespace posix_io {

// Writes all n bytes, going on after short writes and interrupted calls. On failure errno
// tells why (and *errnum too when given).
inline bool writeAll(int fd, const char* p, size_t n, int* errnum = nullptr) {
    while (n > 0) {
        const ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR)
                continue;
            if (errnum)
                *errnum = errno;
            return false;
        }
        p += w;
        n -= size_t(w);
    }
    return true;
}

}  // namespace posix_io
