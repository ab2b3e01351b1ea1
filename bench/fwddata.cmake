# The FWD data step's Browse: one typical trial file through the real converter to the fit.
skm_velkorn_bench(fwd_browse_bench VELKORN_FOLDER fwddata)
