# check_viewer_url(<url>)
# Stops the configure step unless <url> is an https address whose path ends
# in index.html and which holds nothing that would break the printed link
# or the C++ string literal it is compiled into.
function(check_viewer_url url)
    set(problem "")
    if(NOT url MATCHES [[^https://[^/]+/(.*/)?index\.html$]])
        set(problem "it must start with https:// and its path must end in index.html")
    elseif(url MATCHES "[?#\"'\\\\ \t\r\n]")
        set(problem "it must not hold ?, #, quotes, backslashes or white space")
    endif()
    if(problem)
        message(FATAL_ERROR "GRAPH_VIEWER_URL is \"${url}\": ${problem}.")
    endif()
endfunction()
