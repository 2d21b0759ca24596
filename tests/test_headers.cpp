// The source the test programs' precompiled headers are built with.
