#!/usr/bin/env bash
# Starts and stops the peers of the download tests, each on its own loopback port with its
# configuration in a temporary folder:
#   nginx             files with Range, Last-Modified and ETag, from the folder's www/
#   dante (open)      SOCKS 5 without authentication
#   dante (password)  SOCKS 5 with user name and password; the user exists only in the folder's
#                     own passwd and shadow files, which nss_wrapper gives to dante alone
#   the test service  scripted answers, started with the command given (under Wine in the
#                     Windows build)
# dante resolves the name "peer..test" to 127.0.0.1 from the folder's hosts file: a name no
# system resolver looks up, so a client must leave its resolution to the proxy.
#
#   peers.sh start STATE_FILE [SCRIPT SERVICE_COMMAND...]   (no test service without them)
#   peers.sh stop STATE_FILE
# The state file holds KEY=VALUE lines for the tests: ports, the served folder, the SOCKS user.
set -euo pipefail

socks_user=tavrix
socks_password=peer-pass-5
# openssl passwd -6 -salt tavrixsalt peer-pass-5
socks_hash='$6$tavrixsalt$5paOC9pUa1ME88yKDfAuHc1Q1izl/jDtxE9IbG3AzRRksG97axKawOIY7nmWST55B1QxKiYMzDtkuk99XZTjA.'

listening() { (: >"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

# Waits until the process listens on the port; fails when it ends first or takes too long.
await_listening() {
  local pid=$1 port=$2 tries=$3
  for ((i = 0; i < tries; i++)); do
    listening "$port" && return 0
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.05
  done
  return 1
}

free_port() {
  local port
  while :; do
    port=$((20000 + RANDOM % 40000))
    listening "$port" || break
  done
  echo "$port"
}

# Starts "$@" in a process group of its own and records it for stop.
start_group() {
  setsid "$@" </dev/null >>"$dir/peers.log" 2>&1 &
  started_pid=$!
  echo "pid=$started_pid" >>"$state"
}

start_nginx() {
  local port
  for _ in 1 2 3 4 5; do
    port=$(free_port)
    cat >"$dir/nginx.conf" <<EOF
daemon off;
$([ "$(id -u)" -eq 0 ] && echo "user root;")  # the workers read what the tests write, whatever their umask
worker_processes 1;
pid $dir/nginx.pid;
error_log $dir/nginx-error.log;
events { worker_connections 64; }
http {
  access_log $dir/nginx-access.log;
  client_body_temp_path $dir/temp/body;
  proxy_temp_path $dir/temp/proxy;
  fastcgi_temp_path $dir/temp/fastcgi;
  uwsgi_temp_path $dir/temp/uwsgi;
  scgi_temp_path $dir/temp/scgi;
  types { }
  default_type application/octet-stream;
  sendfile on;
  server { listen 127.0.0.1:$port; root $dir/www; }
}
EOF
    start_group nginx -e "$dir/nginx-error.log" -p "$dir" -c "$dir/nginx.conf"
    if await_listening "$started_pid" "$port" 100; then
      echo "nginx_port=$port" >>"$state"
      return 0
    fi
  done
  echo "peers: nginx would not start" >&2
  return 1
}

start_dante() {
  local name=$1 method=$2 port
  for _ in 1 2 3 4 5; do
    port=$(free_port)
    {
      echo "logoutput: $dir/danted-$name.log"
      echo "internal: 127.0.0.1 port = $port"
      echo "external: 127.0.0.1"
      echo "clientmethod: none"
      echo "socksmethod: $method"
      if [ "$(id -u)" -eq 0 ]; then
        echo "user.privileged: root"
        echo "user.unprivileged: nobody"
      fi
      echo "client pass { from: 127.0.0.0/8 to: 0.0.0.0/0 }"
      echo "socks pass { from: 127.0.0.0/8 to: 127.0.0.0/8 command: connect }"
    } >"$dir/danted-$name.conf"
    start_group env LD_PRELOAD=libnss_wrapper.so NSS_WRAPPER_PASSWD="$dir/passwd" NSS_WRAPPER_GROUP="$dir/group" \
      NSS_WRAPPER_SHADOW="$dir/shadow" NSS_WRAPPER_HOSTS="$dir/hosts" \
      danted -f "$dir/danted-$name.conf" -p "$dir/danted-$name.pid"
    if await_listening "$started_pid" "$port" 100; then
      echo "socks5_${name}_port=$port" >>"$state"
      return 0
    fi
  done
  echo "peers: dante ($name) would not start" >&2
  return 1
}

start_service() {
  local script=$1 drive=
  shift
  case ${!#} in *.exe) drive=Z: ;; esac  # a Windows program names the host's files from drive Z:
  rm -f "$dir/service.port"
  start_group "$@" --script "$drive$script" --port-file "$drive$dir/service.port"
  for ((i = 0; i < 2400; i++)); do  # a first start under Wine makes its prefix
    if [ -s "$dir/service.port" ]; then
      echo "service_port=$(cat "$dir/service.port")" >>"$state"
      return 0
    fi
    kill -0 "$started_pid" 2>/dev/null || break
    sleep 0.05
  done
  echo "peers: the test service would not start" >&2
  return 1
}

write_accounts() {
  {
    echo "root:x:0:0:root:/root:/bin/sh"
    echo "nobody:x:65534:65534:nobody:/nonexistent:/usr/sbin/nologin"
    [ "$(id -u)" -eq 0 ] || echo "$(id -un):x:$(id -u):$(id -g)::/:/bin/sh"
    echo "$socks_user:x:4242:4242:SOCKS test user:/nonexistent:/usr/sbin/nologin"
  } >"$dir/passwd"
  printf 'root:x:0:\nnogroup:x:65534:\n%s:x:4242:\n' "$socks_user" >"$dir/group"
  printf '%s:%s:19000:0:99999:7:::\n' "$socks_user" "$socks_hash" >"$dir/shadow"
  printf '127.0.0.1 localhost\n127.0.0.1 peer..test\n' >"$dir/hosts"
}

stop() {
  local state=$1
  [ -f "$state" ] || return 0
  local line
  while IFS= read -r line; do
    case $line in
      pid=*) kill -TERM -- "-${line#pid=}" 2>/dev/null || true ;;
    esac
  done <"$state"
  local folder
  folder=$(sed -n 's/^folder=//p' "$state")
  sleep 0.2
  while IFS= read -r line; do
    case $line in
      pid=*) kill -KILL -- "-${line#pid=}" 2>/dev/null || true ;;
    esac
  done <"$state"
  [ -n "$folder" ] && rm -rf "$folder"
  rm -f "$state"
}

case ${1:-} in
  start)
    state=$2
    shift 2
    stop "$state"
    dir=$(mktemp -d /tmp/tavrix-peers.XXXXXX)
    chmod 755 "$dir"
    mkdir -p "$dir/www" "$dir/temp"
    : >"$state"
    echo "folder=$dir" >>"$state"
    echo "nginx_root=$dir/www" >>"$state"
    echo "socks_user=$socks_user" >>"$state"
    echo "socks_password=$socks_password" >>"$state"
    write_accounts
    trap 'stop "$state"' ERR
    start_nginx
    start_dante open none
    start_dante password username
    [ $# -eq 0 ] || start_service "$@"
    ;;
  stop) stop "$2" ;;
  *)
    echo "usage: $0 start STATE_FILE [SCRIPT SERVICE_COMMAND...] | stop STATE_FILE" >&2
    exit 2
    ;;
esac
