// Adds LowerDepth's 0 to its own 1, so the total is 1.
int LowerDepth();
int HigherDepth() { return 1; }
int HigherTotal() { return LowerDepth() + HigherDepth(); }
