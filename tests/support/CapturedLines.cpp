/*
 * Runs a piece of test code against a temporary file and reads back what it wrote: captureLines
 * hands the file to the code as its stream, while standardErrorOf points descriptor 2 at the file
 * and then restores the saved descriptor.
 */
#include "support/CapturedLines.h"

#include <unistd.h>

namespace sorvek::test {

std::pair<int, std::vector<std::string>> captureLines(const std::function<int(std::FILE*)>& body) {
    std::FILE* out = std::tmpfile();
    int status = body(out);
    std::rewind(out);
    std::vector<std::string> lines;
    char buf[4096];
    while (std::fgets(buf, sizeof buf, out)) {
        std::string line = buf;
        if (!line.empty() && line.back() == '\n')
            line.pop_back();
        lines.push_back(line);
    }
    std::fclose(out);
    return {status, lines};
}

std::string standardErrorOf(const std::function<void()>& body) {
    std::FILE* said = std::tmpfile();
    // Flushing first keeps text already buffered for standard error out of the capture.
    std::fflush(stderr);
    const int saved = ::dup(2);
    ::dup2(::fileno(said), 2);
    body();
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    std::rewind(said);
    std::string text;
    char buf[4096];
    while (std::fgets(buf, sizeof buf, said))
        text += buf;
    std::fclose(said);
    return text;
}

} // namespace sorvek::test
