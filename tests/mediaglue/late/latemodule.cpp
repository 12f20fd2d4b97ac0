// The module opened on first use: it only depends on the late library.
