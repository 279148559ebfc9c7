#include "safefiles/fd.hpp"
#include "../sysutl/text.hpp"
