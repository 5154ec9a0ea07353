# Reads CTest's log of a run (Testing/Temporary/LastTest.log) and prints, for each test that
# failed, its name and what it said: the GoogleTest failures with their messages, or, when the
# program ended without a verdict (a crash, a time-out), the case it had started and its last
# lines. Printed after the run, it is what a log cut to its last lines still shows.
#
#   awk -f failure_summary.awk LastTest.log
#
# Plain POSIX awk: it runs on a fresh machine's mawk as on gawk.

BEGIN {
    maxTests = 8        # tests summarised; the rest are only counted
    maxBlocks = 3       # failures shown per test
    maxBlockLines = 20  # lines shown per failure
    maxTailLines = 12   # lines shown of a program that gave no verdict
    maxWidth = 400      # characters shown per line
    shown = 0
    untold = 0
    inOutput = 0
}

function clip(line) {
    return length(line) > maxWidth ? substr(line, 1, maxWidth) " [...]" : line
}

# A new test's entry: "12/779 Test: name".
/^[0-9]+\/[0-9]+ Test: / {
    name = $0
    sub(/^[0-9]+\/[0-9]+ Test: /, "", name)
    lines = 0
    elapsed = ""
    next
}

/^Output:$/ { inOutput = 1; getline; next }   # the dashes under it

/^<end of output>$/ { inOutput = 0; next }

inOutput { output[++lines] = $0; next }

/^Test time = / { elapsed = $0; sub(/^Test time = +/, "", elapsed); next }

/^Test Failed\.$/ || /^Test Not Run\.$/ {
    if (shown >= maxTests) { ++untold; next }
    ++shown
    if (shown == 1)
        print "\n==== What failed ===="
    summarise()
    next
}

function summarise(    i, blocks, inBlock, blockLines, keepUntil, lastRunAt, lastEndAt) {
    print "--- " name (elapsed != "" ? " (" elapsed ")" : "")
    blocks = 0
    inBlock = 0
    lastRunAt = 0
    lastEndAt = 0
    keepUntil = 0
    for (i = 1; i <= lines; ++i) {
        if (output[i] ~ /^\[ RUN      \] /)
            lastRunAt = i
        else if (output[i] ~ /^\[==========\] .* ran\./)
            lastEndAt = i
        if (!inBlock && output[i] ~ /: Failure$/ && ++blocks <= maxBlocks) {
            inBlock = 1
            blockLines = 0
        }
        if (inBlock) {
            # A failure told inside another's message (a program the test ran) is kept whole.
            if (output[i] ~ /: Failure$/)
                keepUntil = i + 4
            if (++blockLines <= maxBlockLines || i <= keepUntil || output[i] ~ /^\[  FAILED  \] /)
                print clip(output[i])
            else if (blockLines == maxBlockLines + 1)
                print "[...]"
            # The case's verdict line closes its failure.
            if (output[i] ~ /^\[  FAILED  \] [^ ]+ \(/)
                inBlock = 0
        }
    }
    if (blocks > maxBlocks)
        print "[... " blocks - maxBlocks " more failure(s)]"
    # GoogleTest's closing list names every failed case once per round.
    split("", listed)
    for (i = 1; i <= lines; ++i)
        if (output[i] ~ /^\[  FAILED  \] [^ ]+$/ && !(output[i] in listed)) {
            listed[output[i]] = 1
            print output[i]
        }
    # A program that ended inside a case (a crash, a time-out) gave no verdict for it.
    if (lastRunAt > lastEndAt)
        print "ended inside the case " substr(output[lastRunAt], 14) " (a crash or a time-out); its last lines:"
    else if (blocks > 0)
        return
    else
        print "its last lines:"
    for (i = (lines > maxTailLines ? lines - maxTailLines + 1 : 1); i <= lines; ++i)
        print clip(output[i])
}

END {
    if (untold > 0)
        print "--- and " untold " more failed test(s): see the log above"
}
