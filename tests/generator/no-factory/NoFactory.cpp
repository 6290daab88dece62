// A library that loads well but is no XSLT engine: it has no factory.
extern "C" int vostrell_not_an_engine() { return 0; }
