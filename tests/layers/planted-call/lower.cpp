/*
 * LowerDepth yields 0 either way; UPWARD gets it by calling HigherDepth, 1 - 1.
 */
#ifdef UPWARD
int HigherDepth();
int LowerDepth() { return HigherDepth() - 1; }
#else
int LowerDepth() { return 0; }
#endif
