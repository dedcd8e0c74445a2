#include "statsprog/statsprog.hpp"
