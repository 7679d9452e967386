#pragma once

#include "office/addresssanitizer.h"

#include <functional>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// Runs work in a child process whose data (heap and private mappings) is capped at so many
// megabytes, and answers the child's exit code: what work answered, or -1 when the child was
// killed or could not be made. Under AddressSanitizer, whose shadow memory counts as data,
// the child runs without the cap.
inline int RunCapped(int megabytes, const std::function<int()>& work) {
    const pid_t child = ::fork();
    if (child == 0) {
#ifndef SNEDARA_ADDRESS_SANITIZER
        const rlim_t bytes = static_cast<rlim_t>(megabytes) << 20;
        const rlimit cap{bytes, bytes};
        ::setrlimit(RLIMIT_DATA, &cap);
#endif
        ::_exit(work());
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}
