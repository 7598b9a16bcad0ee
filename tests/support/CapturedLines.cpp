#include "support/CapturedLines.h"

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

} // namespace sorvek::test
