#include <gtest/gtest.h>

#include "kestro/server/Procedures.h"
