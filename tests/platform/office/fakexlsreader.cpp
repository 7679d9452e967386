// Stands in for the .xls reader program in tests, misbehaving as the file's name asks:
// "crash" dies of a signal, "hang" never ends, "garbage" answers nonsense.
#include <csignal>
#include <cstdio>
#include <cstring>
#include <unistd.h>

int main(int argc, char** argv) {
    const char* path = argc > 1 ? argv[argc - 1] : "";
    if (std::strstr(path, "crash"))
        std::raise(SIGSEGV);
    if (std::strstr(path, "hang")) {
        while (true)
            pause();
    }
    std::printf("garbage\n");
    return 0;
}
