# Converter throughput: a folder of generated F25 files and a 7 MB PDDX file through the
# library path, the same PDDX file through the Velkorn program, and the start-to-exit time of
# one command-line conversion.
skm_velkorn_bench(converter_bench VELKORN_PROGRAM converter)
skm_velkorn_bench(velkorn_startup_bench VELKORN_PROGRAM converter)
