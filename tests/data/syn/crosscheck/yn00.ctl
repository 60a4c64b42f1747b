      seqfile = crosscheck.phy
      outfile = yn00.out
      verbose = 0
        icode = 0
    weighting = 0
   commonf3x4 = 0
