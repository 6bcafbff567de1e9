#!/usr/bin/env bash
# Fails when a folder of src/ includes a higher layer, when a subsystem includes another subsystem's
# window, or when a window file writes rows. Layers, lowest first: platform, schema, shell, forms,
# the subsystems in their number order, app. The test command runs it.
set -euo pipefail
src=$(cd "$(dirname "$0")/../src" && pwd)

layers=(platform schema shell forms charts
        registry condominiums units millesimal years chart_budget chart_final
        movements payments closing_budget closing_final balances personal_expenses prints_movements
        register summaries notices slips_postal slips_bank interest transfers meters utilities
        tax_forms tax_returns tax_deductions data_utilities registers
        app)
declare -A rank
for i in "${!layers[@]}"; do rank[${layers[$i]}]=$i; done
# What the two charts share sits between the budget chart and the final chart users: both charts use it.
rank[charts]=$(( ${rank[registry]} - 1 ))
first_subsystem=${rank[registry]}

fail=0
for dir in "$src"/*/; do
  folder=$(basename "$dir")
  [ -n "${rank[$folder]+x}" ] || { echo "check_layers: folder src/$folder has no layer"; fail=1; continue; }
  own=${rank[$folder]}
  while IFS=: read -r file line inc; do
    target=${inc%%/*}
    [ -n "${rank[$target]+x}" ] || continue
    trank=${rank[$target]}
    rel=${file#"$src"/}
    if [ "$trank" -gt "$own" ]; then
      echo "check_layers: src/$rel:$line includes $inc from a higher layer"; fail=1
    elif [ "$target" != "$folder" ] && [ "$trank" -ge "$first_subsystem" ] && [ "$folder" != app ] \
         && [[ "$(basename "$inc")" == frm* ]]; then
      echo "check_layers: src/$rel:$line includes another subsystem's window $inc (open it by name)"; fail=1
    fi
  done < <(grep -HnoE '^#include "[a-z_]+/[^"]+"' -r "$dir" --include='*.h' --include='*.cpp' \
           | sed -E 's/#include "([^"]+)"/\1/')
done

# Windows gather input and show results; their data modules write the rows.
while IFS= read -r hit; do
  echo "check_layers: a window writes rows: $hit"; fail=1
done < <(grep -HnIiE '"[^"]*\b(INSERT (OR [A-Z]+ )?INTO|UPDATE [A-Z_0-9]+ SET|DELETE FROM)\b' -r "$src" --include='frm*.cpp' || true)

[ $fail -eq 0 ] && echo "check_layers: ok"
exit $fail
