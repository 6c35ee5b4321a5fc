/* A library without the entry point: the loader must refuse it. */
#include "TestPluginSupport.h"

int32_t SomethingElse(void);

int32_t SomethingElse(void)
{
    return 1;
}
