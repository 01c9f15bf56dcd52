// The tools library's units live beside this file, one per concern.
