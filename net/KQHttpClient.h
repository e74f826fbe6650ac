#pragma once
// The account service's transport client: the same behaviour as ZRHttpClient,
// a singleton and an object of its own.
#include "net/ZRHttpClient.h"

class KQHttpClient final : public HttpTransportClient {
public:
    static KQHttpClient* GetInstance() { return Instance(_inst); }

private:
    static eng::Ref<KQHttpClient> _inst;
};
