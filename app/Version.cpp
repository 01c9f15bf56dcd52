// The application layer: command line, headless driver and front ends.
