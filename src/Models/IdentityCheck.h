#pragma once

namespace sorvek {

// What a fresh look at an item found, compared with its snapshot.
enum class IdentityCheck { unchanged, missing, replaced };

} // namespace sorvek
