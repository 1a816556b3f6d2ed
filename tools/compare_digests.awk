# Compares the running digests that two game processes printed as they
# played each other, lines "Lines S C DIGEST: ..." (S and C: the lines of
# the server and of the client applied so far; see rules/running_digest.h).
# At every point both processes passed, the digests must be equal. Prints
# how many points were compared, or the first point at which the two
# differ (in the order of the first file); exits 1 on a difference or
# when no point was common.
#
# Usage: awk -f compare_digests.awk FIRST_OUTPUT SECOND_OUTPUT
FNR == 1 { file++ }
$1 == "Lines" {
    key = $2 " " $3
    digest = $4
    sub(/:$/, "", digest)
    if (file == 1) {
        first[key] = digest
        first_line[key] = $0
        order[++points] = key
    } else {
        second[key] = digest
        second_line[key] = $0
    }
}
END {
    shared = 0
    for (i = 1; i <= points; i++) {
        key = order[i]
        if (!(key in second)) continue
        shared++
        if (first[key] != second[key]) {
            print "the digests differ after lines " key ":"
            print "  " first_line[key]
            print "  " second_line[key]
            exit 1
        }
    }
    print shared " points compared"
    if (shared == 0) exit 1
}
