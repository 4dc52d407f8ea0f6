; nothing here

   
