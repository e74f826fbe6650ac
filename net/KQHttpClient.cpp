/*
 * Defines the one reference that GetInstance passes to Instance.
 */
#include "net/KQHttpClient.h"

eng::Ref<KQHttpClient> KQHttpClient::_inst;
