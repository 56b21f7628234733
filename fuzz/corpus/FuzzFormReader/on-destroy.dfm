object ReadInto: TFuzzRoot
  OnDestroy = FormDestroy
end
