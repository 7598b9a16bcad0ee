#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace sorvek::FileRead {

// Reads from `fd` into `buffer` until `size` bytes are there or the file ends, retrying
// interrupted and short reads. At `offset` when given (the file position is left alone), else
// from the current position. Answers the bytes read; after an error, those read before it, with
// `error` (when given) set to its errno. `error` is 0 when the read ended at the file's end or
// with the buffer full.
size_t fill(int fd, char* buffer, size_t size, std::optional<int64_t> offset = std::nullopt,
            int* error = nullptr);

} // namespace sorvek::FileRead
