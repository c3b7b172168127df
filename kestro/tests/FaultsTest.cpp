#include <gtest/gtest.h>

#include "kestro/server/Faults.h"
