# Sourced by the load and soak scripts: free UDP ports on this machine.

# Whether a UDP socket is bound to the port, from the kernel's own table
# (no tool needed beyond awk).
udp_port_bound() {
    awk -v p="$(printf ':%04X' "$1")" 'NR > 1 && toupper(substr($2, length($2) - 4)) == p { found = 1 } END { exit !found }' \
        /proc/net/udp
}

# A UDP port nobody listens on, from a range clear of the usual services.
free_udp_port() {
    local port
    for _ in $(seq 1 200); do
        port=$((20000 + RANDOM % 40000))
        if ! udp_port_bound "$port"; then
            echo "$port"
            return 0
        fi
    done
    return 1
}
