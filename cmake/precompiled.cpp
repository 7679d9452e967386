// The one file of a target that only precompiles the shared header for its group.
