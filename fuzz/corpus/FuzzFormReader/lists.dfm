inherited X: TX
  Items = <
    item
    end>
  Data = {
    0A1B}
  L = (
    1
    2)
end
