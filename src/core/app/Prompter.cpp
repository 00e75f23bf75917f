#include "Prompter.h"
